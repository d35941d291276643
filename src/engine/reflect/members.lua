-- Makes the __index and __newindex functions of a bound class. They are Lua, not C, so that the compiler can
-- reduce the look-up of a method to a table read.
local error, rawget, rawset, tostring, type = error, rawget, rawset, tostring, type

local function refuse(class, key, getters)
    if getters[key] then
        error(class .. "." .. key .. " is read-only", 3)
    end
    error(class .. " has no field '" .. tostring(key) .. "'", 3)
end

-- What a script has added to a base class. The declared functions are in each class's own table.
local function inherited(base, key)
    local method = base and base[key]
    if type(method) == "function" then
        return method
    end
end

local function instanceAccess(class, own, base, getters, setters)
    local function index(self, key)
        local method = rawget(own, key)
        if method then
            return method
        end
        local get = getters[key]
        if get then
            return get(self)
        end
        return inherited(base, key) or error(class .. " has no member '" .. tostring(key) .. "'", 2)
    end
    local function newindex(self, key, value)
        local set = setters[key]
        if set then
            return set(self, value)
        end
        refuse(class, key, getters)
    end
    return index, newindex
end

local function staticAccess(class, _, base, getters, setters)
    local function index(self, key)
        local get = getters[key]
        if get then
            return get(self)
        end
        return inherited(base, key)
    end
    local function newindex(self, key, value)
        local set = setters[key]
        if set then
            return set(self, value)
        end
        -- Scripts may add functions to a class. Any other new name is a misspelt field.
        if getters[key] or type(value) ~= "function" then
            refuse(class, key, getters)
        end
        rawset(self, key, value)
    end
    return index, newindex
end

return instanceAccess, staticAccess
