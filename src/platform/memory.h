// Process-wide settings of the memory allocator.
#pragma once

// Called once at process start, before anything large is allocated.
void memory_setup();
