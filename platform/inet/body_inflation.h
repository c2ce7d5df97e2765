// A body in a content coding (gzip, deflate), inflated by the layer itself as
// its reader makes room, rather than by curl as it arrives: curl hands the
// bytes over as they came (so that it may read the socket in large pieces,
// and a paused transfer holds one such piece at most, never its inflated
// form), the inflater keeps them, and inflates only into the room it is given.
// A gzip bomb thus costs no more memory than any other body.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/inet/answer_head.h"

class BodyInflater {
  public:
    // For a body in coding (not identity); null when zlib cannot be had.
    static std::unique_ptr<BodyInflater> For(ContentCoding coding);
    virtual ~BodyInflater() = default;

    // The bytes as they came that it has room for now.
    virtual std::size_t Room() const = 0;
    // Keeps bytes (at most Room()) as they came.
    virtual void Take(const char* bytes, std::size_t count) = 0;
    // Inflates what it keeps into out, room bytes at most: the bytes written.
    // False when the bytes are no body in the coding (then nothing more comes).
    virtual bool Inflate(char* out, std::size_t room, std::size_t* written) = 0;
    // Whether it keeps bytes not inflated yet (a body's end: none, or its
    // coding's end reached).
    virtual bool Keeps() const = 0;
};
