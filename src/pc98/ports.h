// I/O ports: OUT and IN to the device models.
#pragma once

#include <cstdint>

namespace pc98 {

void Out(uint16_t port, uint8_t value);
uint8_t In(uint16_t port);

}  // namespace pc98
