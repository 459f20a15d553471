#include "rhymes/traditional.h"

#ifdef LIRANDEL_HAVE_OPENCC
#include <opencc/opencc.h>

#include <mutex>
#endif

namespace rhymes {

#ifdef LIRANDEL_HAVE_OPENCC

namespace {

// One converter for the program's life: opening it loads OpenCC's dictionaries, which takes
// longer than any conversion. OpenCC's converter is not documented as thread-safe, so calls
// take turns.
struct Converter {
    Converter() : handle(opencc_open(OPENCC_DEFAULT_CONFIG_TRAD_TO_SIMP)) {}
    ~Converter()
    {
        if (valid())
            opencc_close(handle);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool valid() const { return handle != reinterpret_cast<opencc_t>(-1); }

    opencc_t handle;
    std::mutex mutex;
};

Converter& converter()
{
    static Converter instance;
    return instance;
}

}  // namespace

std::string toSimplified(std::string_view text)
{
    Converter& open = converter();
    if (!open.valid() || text.empty())
        return std::string(text);
    const std::lock_guard<std::mutex> lock(open.mutex);
    char* converted = opencc_convert_utf8(open.handle, text.data(), text.size());
    if (!converted)
        return std::string(text);
    std::string result(converted);
    opencc_convert_utf8_free(converted);
    return result;
}

bool convertsTraditional()
{
    return converter().valid();
}

#else

std::string toSimplified(std::string_view text)
{
    return std::string(text);
}

bool convertsTraditional()
{
    return false;
}

#endif

}  // namespace rhymes
