#pragma once

// Ends the process by SIGPIPE with the signal's default action, whatever
// disposition and mask the process inherited: a write that met a reader-less
// pipe or socket then ends the process as callers expect, even when it was
// started with SIGPIPE ignored or blocked. Returns only if the signal could
// not be delivered.
void end_by_sigpipe();
