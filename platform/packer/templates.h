// SPDX-License-Identifier: GPL-3.0-or-later
// The template add-ins DOCTT040.DAT, RAILT030.DAT and PICTT030.DAT: viewer
// images whose regions hold an empty document, ready for a creator to patch.
// The empty documents are what the creators write for an empty input.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "src/addin/template_kinds.h"

namespace packer {

bool make_template(const addin::TemplateKind& kind, std::vector<std::uint8_t>* bytes, std::string* error);

}  // namespace packer
