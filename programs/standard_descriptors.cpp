#include "programs/standard_descriptors.h"

#include "platform/sys/sys.h"

void OpenClosedStandardDescriptors() {
    // In order: the lower ones open, /dev/null takes the one that is not.
    for (int descriptor = 0; descriptor <= 2; ++descriptor)
        if (!sys.descriptorIsOpen(descriptor) && sys.openNullDevice() < 0) return;
}
