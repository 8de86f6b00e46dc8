// The service step itself, for the waits of the runtime wing and its tests;
// program code idles through dosReleaseTimeSlice (platform/runtime/service.h).
#pragma once

// Host events in, due script steps, the window refreshed. With idleWait true and
// nothing pending, sleep until something can happen, ten milliseconds at most
// (virtual clock: advance it by one).
void platformService(bool idleWait);
