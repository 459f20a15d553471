# Copies a file keeping its modification time (to the second), as an installation does: the
# compiled lexicon beside it records that time, so the pair stays fresh in the build tree, the
# installed tree and the package alike.
# Usage: cmake -Dsource=FILE -Ddestination=FOLDER -P copypreservingtime.cmake
file(COPY ${source} DESTINATION ${destination})
