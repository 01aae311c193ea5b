/*
 * Ties the fakes of one object together, so that all share its clock and files.
 */
#include "platform/headless/SistemaMemoria.h"

namespace plataforma {

// Bases are built in the class's order, clock then files, so each reference names one already
// built.
SistemaMemoria::SistemaMemoria()
    : ArquivosMemoria(static_cast<TempoMemoria&>(*this)),
      TravasMemoria(static_cast<ArquivosMemoria&>(*this), static_cast<TempoMemoria&>(*this)),
      DescritoresDeSegurancaMemoria(static_cast<ArquivosMemoria&>(*this)),
      ProcessosMemoria(static_cast<ArquivosMemoria&>(*this)),
      RecursosDeVersaoMemoria(static_cast<ArquivosMemoria&>(*this)),
      partes_(Servicos{*this, *this, *this, *this, *this, *this, *this, *this, *this, *this, *this}) {}

}  // namespace plataforma
