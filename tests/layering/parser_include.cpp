// Compiled (syntax only) by the layering tests of CMakeLists.txt with the
// include path of one part of the library: the parser's own part reads it,
// the tokenizer's part, below the parser, must fail to find it.
#include "parser/parse.h"
