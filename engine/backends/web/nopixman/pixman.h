#pragma once
// The web build has no pixman. The compositor asks pixman for an image over its framebuffer and, when
// that fails, draws everything through its own span path; this header gives it that answer. Nothing
// here draws: every function below is reached only after an image was made, which never happens.
#include <cstdint>

extern "C" {

union pixman_image;
typedef union pixman_image pixman_image_t;
typedef int32_t pixman_fixed_t;
#define pixman_fixed_1 (static_cast<pixman_fixed_t>(0x10000))

typedef enum { PIXMAN_a8r8g8b8 = 0x20028888 } pixman_format_code_t;
typedef enum {
  PIXMAN_OP_CLEAR, PIXMAN_OP_SRC, PIXMAN_OP_DST, PIXMAN_OP_OVER, PIXMAN_OP_OVER_REVERSE, PIXMAN_OP_IN,
  PIXMAN_OP_IN_REVERSE, PIXMAN_OP_OUT, PIXMAN_OP_OUT_REVERSE, PIXMAN_OP_ATOP, PIXMAN_OP_ATOP_REVERSE,
  PIXMAN_OP_XOR, PIXMAN_OP_ADD
} pixman_op_t;
typedef enum { PIXMAN_FILTER_NEAREST, PIXMAN_FILTER_BILINEAR } pixman_filter_t;
typedef enum { PIXMAN_REPEAT_NONE, PIXMAN_REPEAT_PAD } pixman_repeat_t;
typedef int pixman_bool_t;

struct pixman_color { uint16_t red, green, blue, alpha; };
typedef struct pixman_color pixman_color_t;
struct pixman_box32 { int32_t x1, y1, x2, y2; };
typedef struct pixman_box32 pixman_box32_t;
struct pixman_transform { pixman_fixed_t matrix[3][3]; };
typedef struct pixman_transform pixman_transform_t;

inline pixman_image_t* pixman_image_create_bits(pixman_format_code_t, int, int, uint32_t*, int) { return nullptr; }
inline pixman_image_t* pixman_image_create_solid_fill(const pixman_color_t*) { return nullptr; }
inline pixman_bool_t pixman_image_unref(pixman_image_t*) { return 0; }
inline pixman_bool_t pixman_fill(uint32_t*, int, int, int, int, int, int, uint32_t) { return 0; }
inline pixman_bool_t pixman_image_set_transform(pixman_image_t*, const pixman_transform_t*) { return 0; }
inline pixman_bool_t pixman_image_set_filter(pixman_image_t*, pixman_filter_t, const pixman_fixed_t*, int) { return 0; }
inline void pixman_image_set_repeat(pixman_image_t*, pixman_repeat_t) {}
inline void pixman_image_composite32(pixman_op_t, pixman_image_t*, pixman_image_t*, pixman_image_t*, int32_t, int32_t,
                                     int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
inline pixman_bool_t pixman_image_fill_boxes(pixman_op_t, pixman_image_t*, const pixman_color_t*, int,
                                             const pixman_box32_t*) { return 0; }
}
