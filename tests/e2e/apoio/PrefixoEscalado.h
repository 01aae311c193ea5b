// A Wine prefix of its own at another display scale, for the tests of one DPI. The scale is
// the prefix's LogPixels, read when its wineserver starts, so it cannot change under the
// tests that share the run's prefix: this one is a copy (files hard-linked, registry copied),
// kept between runs and set to the DPI each time.
#pragma once

#include <memory>
#include <string>

#include "apoio/Processo.h"

namespace e2e {

class PrefixoEscalado {
public:
    // Makes or reuses the copy at that LogPixels, starts its wineserver and its desktop, and
    // points WINEPREFIX of this process (and so of every program it starts) at it.
    explicit PrefixoEscalado(int dpi);
    // Stops the copy's wineserver; WINEPREFIX is the run's prefix again.
    ~PrefixoEscalado();
    PrefixoEscalado(const PrefixoEscalado&) = delete;
    PrefixoEscalado& operator=(const PrefixoEscalado&) = delete;

private:
    std::string original_, copia_;
    std::unique_ptr<Processo> segurador_;
};

}  // namespace e2e
