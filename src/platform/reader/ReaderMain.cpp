// velmora-reader: reads one workbook for the program (Reader.h).
#include "Reader.h"

int main(int argc, char** argv) {
    return velmora::workbook::detail::runReader(argc - 1, argv + 1, {});
}
