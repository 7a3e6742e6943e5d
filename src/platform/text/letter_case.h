// Letter case in every script: the simple lower-case mapping of the C
// library's UTF-8 locale, on any thread.
#pragma once

// The lower-case form of a code point (a to z for A to Z, ж for Ж, δ for
// Δ, i for İ), or the code point itself when it has none: a character
// without case, one already in lower case, a value outside Unicode (-1 for
// a byte that is not UTF-8), and every character without a UTF-8 locale.
long lower_case(long code);
