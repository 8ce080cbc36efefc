// Updating from the internet: the pages that ask how to connect, and that offer the server's newest release.
#pragma once

void NetUpdate_Start();
