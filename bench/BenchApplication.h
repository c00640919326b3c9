#pragma once

// The application object the programs have: fonts for printing, and an event
// loop's dispatcher on the main thread, which the real clock watches to know
// when a run of keys is over. Made once, on the offscreen platform unless
// another is asked for.
void ensureApplication();
