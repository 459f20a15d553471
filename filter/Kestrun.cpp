// Kestrun: copies every line of data.txt that rhymes with the term to SearchAnswer.txt.

#include "exit_status.h"
#include "file_names.h"
#include "platform.h"
#include "table_scan.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

using kestrun::kAnswerFile;
using kestrun::kDataFile;

void report(const char* what, const char* file, const std::string& reason)
{
    std::fprintf(stderr, "Kestrun: %s %s: %s\n", what, file, reason.c_str());
}

void report(const char* what, const char* file, int error)
{
    report(what, file, std::strerror(error));
}

// Writes one matching line and its CR LF, flushed at once, so the file holds every
// line found so far. Keeps the first failure's errno.
class AnswerWriter {
public:
    explicit AnswerWriter(std::FILE* fout) : fout_(fout) {}

    bool write(std::string_view line)
    {
        if (std::fwrite(line.data(), 1, line.size(), fout_) != line.size()
            || std::fwrite("\r\n", 1, 2, fout_) != 2 || std::fflush(fout_) != 0) {
            error_ = errno;
            return false;
        }
        return true;
    }

    int error() const { return error_; }

private:
    std::FILE* fout_;
    int error_ = 0;
};

// Every line is held whole while it is tested, so one without a line break for
// gigabytes can exhaust memory; the user learns which line it was.
std::string lineTooLongReason(const kestrun::ScanOutcome& outcome)
{
    std::string reason = outcome.lineNumber ? "line " + std::to_string(outcome.lineNumber) : std::string("a line");
    return reason + " does not fit in memory (" + std::strerror(outcome.error) + ")";
}

}  // namespace

int main(int argc, char* argv[])
{
    kestrun::surviveLostStandardStreams();
    if (argc < 2) {
        std::fprintf(stderr, "usage: Kestrun RHYME  (searches data.txt, writes SearchAnswer.txt)\n");
        return kestrun::kExitUsage;
    }
    const std::string myfind = argv[1];

    // Lost when standard output is gone; the search goes on all the same.
    std::fputs(("myfind: " + myfind + "\n").c_str(), stdout);
    std::fflush(stdout);

    const kestrun::OpenedFile table = kestrun::openForReading(kDataFile);
    // Emptied even when data.txt is unusable, so no earlier result survives.
    const kestrun::OpenedFile answer = kestrun::openForWriting(kAnswerFile, table.identity, kDataFile);
    std::FILE* const fin = table.stream;
    std::FILE* const fout = answer.stream;

    if (!fin) {
        report("cannot open", kDataFile, table.reason);
        if (!fout)
            report("cannot open", kAnswerFile, answer.reason);
        else
            std::fclose(fout);
        return kestrun::kExitNoInput;
    }
    if (!fout) {
        report("cannot open", kAnswerFile, answer.reason);
        std::fclose(fin);
        return kestrun::kExitCannotCreate;
    }

    AnswerWriter writer(fout);
    const kestrun::ScanOutcome outcome = kestrun::scanTable(
        fin, myfind, [&writer](std::string_view line) { return writer.write(line); });
    std::fclose(fin);

    int status = kestrun::kExitOk;
    if (outcome.status == kestrun::ScanStatus::ReadFailed) {
        report("cannot read", kDataFile, outcome.error);
        status = kestrun::kExitIoError;
    } else if (outcome.status == kestrun::ScanStatus::OutOfMemory) {
        report("cannot read", kDataFile, lineTooLongReason(outcome));
        status = kestrun::kExitIoError;
    } else if (outcome.status == kestrun::ScanStatus::WriteFailed) {
        report("cannot write", kAnswerFile, writer.error());
        status = kestrun::kExitIoError;
    }
    if (std::fclose(fout) != 0 && status == kestrun::kExitOk) {
        report("cannot write", kAnswerFile, errno);
        status = kestrun::kExitIoError;
    }
    return status;
}
