/*
 * Creates plain and linear layout parameters, both handed out as autoreleased objects.
 */
#include "engine/LayoutParameter.h"

namespace engine {

LayoutParameter* LayoutParameter::create() { return createAutoreleased<LayoutParameter>(); }

LinearLayoutParameter* LinearLayoutParameter::create() { return createAutoreleased<LinearLayoutParameter>(); }

}  // namespace engine
