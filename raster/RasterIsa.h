#pragma once

// The instruction-set variant a unit builds its fillers for. The filler
// templates are instantiated once per variant, each variant's copies in an
// inline namespace of its own, so the linker never hands an AVX2 copy to code
// meant for any x86-64. A variant unit (raster/isa/) defines SILVA_RASTER_ISA
// before its first include; every other unit gets the baseline.
#ifndef SILVA_RASTER_ISA
#define SILVA_RASTER_ISA isa_base
#endif

// The per-pixel steps are folded into the span loops that call them; the span
// of a member is one function that the walks call once per span.
#define SILVA_RASTER_INLINE [[gnu::always_inline]] inline
#define SILVA_RASTER_SPAN [[gnu::noinline]]
// The same folding for the small lambdas the span loops are written with.
#define SILVA_RASTER_LAMBDA __attribute__((always_inline))
