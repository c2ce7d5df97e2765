/*
 * Holds changeable HTTP settings that start from fixed defaults.
 */
#include "platform/inet/inet_seam.h"

const InetSeam defaultInetSeam = {
    30000,
    30000,
    120000,
    false,
    false,
};

// A copy, so changes leave the defaults intact.
InetSeam inetSeam = defaultInetSeam;
