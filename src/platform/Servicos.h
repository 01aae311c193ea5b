// The system's services, one reference each: what the program's entry hands down, so that
// each caller passes on only the services it uses.
#pragma once

#include "platform/Ambiente.h"
#include "platform/Arquivos.h"
#include "platform/DescritoresDeSeguranca.h"
#include "platform/PoliticasDoRegistro.h"
#include "platform/Processos.h"
#include "platform/RecursosDeVersao.h"
#include "platform/RegistroDeEventos.h"
#include "platform/SaidasPadrao.h"
#include "platform/Sessao.h"
#include "platform/Tempo.h"
#include "platform/Travas.h"

namespace plataforma {

struct Servicos {
    Arquivos& arquivos;
    Travas& travas;
    DescritoresDeSeguranca& descritores;
    Processos& processos;
    Tempo& tempo;
    SaidasPadrao& saidas;
    Ambiente& ambiente;
    Sessao& sessao;
    RegistroDeEventos& eventos;
    PoliticasDoRegistro& politicas;
    RecursosDeVersao& versoes;
};

}  // namespace plataforma
