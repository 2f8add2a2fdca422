/*
 * Reads one registry value into the variant, which is set to the integer 0 first, so every early
 * return and every swallowed error leaves 0. Only RegistryStoreError passes through, and value is
 * reset to 0 before the rethrow.
 */
#include "foundation/files/RegistryRead.h"

#include "foundation/program/SystemInfo.h"
#include "foundation/files/WriteGuard.h"

#include <exception>

void RegReadValue(RootKey root, const std::string& key, const std::string& name, RegValue& value)
{
    value = std::int32_t{0};
    if (name == UacPolicyValue && GetOSMajorVersion() <= 5)
        return;
    try {
        Registry reg(root);
        if (!reg.OpenKeyReadOnly(key) || !reg.ValueExists(name))
            return;
        switch (reg.GetDataType(name)) {
        case RegDataType::rdString:
            value = reg.ReadString(name);
            break;
        case RegDataType::rdInteger:
            value = reg.ReadInteger(name);
            break;
        // An unknown data type keeps the 0 set at the start.
        case RegDataType::rdUnknown:
            break;
        }
    } catch (const RegistryStoreError&) {
        value = std::int32_t{0};
        throw;
    } catch (const std::exception&) {
        value = std::int32_t{0};
    }
}
