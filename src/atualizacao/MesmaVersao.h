// The version rule: when a local copy counts as the server's.
#pragma once

#include "platform/Arquivos.h"

// Whether a local copy is the server's version: the same size, and last-write times less than
// two seconds apart (a FAT or exFAT folder keeps times to two seconds, rounded either way).
bool MesmaVersao(const plataforma::DadosDoArquivo& local, const plataforma::DadosDoArquivo& servidor);
