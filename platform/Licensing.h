#pragma once

// The maker's licensing client library, as the rest of the system sees it.
#include "Quellmark/LicenseManagement.h"

namespace licensing {
using namespace Quellmark::LicenseManagement::ClientInteraction;
using Quellmark::LicenseManagement::EngineInterface::LicensingEngine;
}  // namespace licensing
