// The directory scan: one Entry per match, the counts and the byte totals.
#pragma once
#include "listing/entry.h"

void scan_directory();
ColourPair extension_colour(char* ext);
// Fills entry texts and colours from one match (all but the name split).
struct FindRecord;
void make_entry(const FindRecord& record, Entry* entry);
