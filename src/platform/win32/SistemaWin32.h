// Every service of the system through Win32, in one object, for the Win32 tests and the small
// programs beside them: they call it, or pass it where the bundle (Servicos) or one service is
// taken. Zarpar.exe's entry makes only the services and their bundle: the vtables
// of one object made of eleven services would cost it about 2.5 KB.
#pragma once

#include "platform/Servicos.h"
#include "platform/win32/AmbienteWin32.h"
#include "platform/win32/ArquivosWin32.h"
#include "platform/win32/DescritoresDeSegurancaWin32.h"
#include "platform/win32/PoliticasDoRegistroWin32.h"
#include "platform/win32/ProcessosWin32.h"
#include "platform/win32/RecursosDeVersaoWin32.h"
#include "platform/win32/RegistroDeEventosWin32.h"
#include "platform/win32/SaidasPadraoWin32.h"
#include "platform/win32/SessaoWin32.h"
#include "platform/win32/TempoWin32.h"
#include "platform/win32/TravasWin32.h"

namespace plataforma::win32 {

class SistemaWin32 : public ArquivosWin32,
                     public TravasWin32,
                     public DescritoresDeSegurancaWin32,
                     public ProcessosWin32,
                     public TempoWin32,
                     public SaidasPadraoWin32,
                     public AmbienteWin32,
                     public SessaoWin32,
                     public RegistroDeEventosWin32,
                     public PoliticasDoRegistroWin32,
                     public RecursosDeVersaoWin32 {
public:
    SistemaWin32()
        : partes_{*this, *this, *this, *this, *this, *this, *this, *this, *this, *this, *this} {}
    SistemaWin32(const SistemaWin32&) = delete;
    SistemaWin32& operator=(const SistemaWin32&) = delete;

    // The services, one reference each, as the program's entry hands them down.
    operator const Servicos&() const { return partes_; }

private:
    Servicos partes_;
};

}  // namespace plataforma::win32
