// Ids of the resources that the program's code finds, shared with the resource scripts.
#pragma once

// A manifest that asks for the common controls of version 6 (see ControlesComuns.h). Not 1:
// that one is the program's own manifest, applied to the whole process.
#define ZARPAR_MANIFESTO_CONTROLES_COMUNS 3
