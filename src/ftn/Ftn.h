#pragma once
// Umbrella header for FidoNet addressing.
#include "ftn/AddressList.h"
#include "ftn/FtnAddress.h"
