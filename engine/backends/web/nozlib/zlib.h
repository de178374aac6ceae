#pragma once
// The web build has no zlib. The engine inflates embedded gzip and zlib streams with the one-shot
// decoder of stb_image (see WebCodecs.cpp); this header gives that decoder the small part of zlib's
// streaming interface the engine calls: the first inflate() decodes all the input, the rest hand it out.
#include <cstddef>

extern "C" {

typedef unsigned char Bytef;
typedef unsigned int uInt;

struct z_stream_s {
  Bytef* next_in = nullptr;
  uInt avail_in = 0;
  Bytef* next_out = nullptr;
  uInt avail_out = 0;
  void* state = nullptr;  // the decoded bytes and how many were handed out
};
typedef struct z_stream_s z_stream;

#define Z_OK 0
#define Z_STREAM_END 1
#define Z_NO_FLUSH 0
#define Z_DATA_ERROR (-3)
#define Z_MEM_ERROR (-4)
#define Z_BUF_ERROR (-5)

int snugglo_inflateInit2(z_stream* zs, int windowBits);
int snugglo_inflate(z_stream* zs, int flush);
int snugglo_inflateEnd(z_stream* zs);
}

#define inflateInit2 snugglo_inflateInit2
#define inflate snugglo_inflate
#define inflateEnd snugglo_inflateEnd
