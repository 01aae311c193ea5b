// The Application log through Win32 (EventosWin32.cpp).
#pragma once

#include "platform/RegistroDeEventos.h"

namespace plataforma::win32 {

class RegistroDeEventosWin32 : public RegistroDeEventos {
public:
    void RegistrarEvento(const RegistroDeEvento& registro) override;
};

}  // namespace plataforma::win32
