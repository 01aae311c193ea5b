// Every service of the operating system that the launcher uses, in one object, for the code
// that still takes them all; code that needs fewer takes only those.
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

class Sistema : public Arquivos,
                public Travas,
                public DescritoresDeSeguranca,
                public Processos,
                public Tempo,
                public SaidasPadrao,
                public Ambiente,
                public Sessao,
                public RegistroDeEventos,
                public PoliticasDoRegistro,
                public RecursosDeVersao {};

}  // namespace plataforma
