// The entry the program finds when it loads this library for a picture.
#include <malloc.h>

#include <exception>

#include "reader.h"

extern "C" __attribute__((visibility("default"))) void masumeyomi_read_picture(const picture::Pixels* pixels,
                                                                               picture::Reading* reading) {
    try {
        *reading = picture::ReadPicture(*pixels);
    } catch (const std::exception&) {
        // OpenCV throws when it runs out of memory; the picture is then not read.
        *reading = picture::Reading{};
    }
    // The working pictures of a photo are tens of megabytes; the allocator
    // would keep them for the next picture, which may never come.
    malloc_trim(0);
}
