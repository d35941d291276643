-- The per-frame event tables: `UpdateBeat:Add(listener)`, or `UpdateBeat:Add(method, object)`. Also guards
-- the scripts' finalizers, which likewise run outside any call of the scripts' own.
local Support = ...
local guardedCall, newproxy = Support.GuardedCall, newproxy

-- A finalizer runs at any allocation, also at one of the engine's, where its error would end the process.
local finalizerGuard = {}

function finalizerGuard.__newindex(metatable, key, value)
    local function finalize(proxy)
        guardedCall(value, proxy)
    end
    rawset(metatable, key, key == "__gc" and value and finalize or value)
end

function _G.newproxy(model)
    local proxy = newproxy(model)
    if model == true then
        setmetatable(getmetatable(proxy), finalizerGuard)
    end
    return proxy
end

local Beat = {}
Beat.__index = Beat

function Beat:Add(listener, object)
    if type(listener) ~= "function" then
        error(self.name .. ".Add: argument 1 must be a function, got " .. type(listener), 2)
    end
    self.entries[#self.entries + 1] = { listener = listener, object = object }
end

-- A removed entry keeps its place until the next beat begins, so that a running beat is not disturbed.
function Beat:Remove(listener, object)
    for i = #self.entries, 1, -1 do
        local entry = self.entries[i]
        if entry.listener == listener and entry.object == object then
            entry.listener, entry.object = false, nil
            self.hasHoles = true
            return
        end
    end
end

local function closeHoles(beat)
    local kept = {}
    for _, entry in ipairs(beat.entries) do
        if entry.listener then
            kept[#kept + 1] = entry
        end
    end
    beat.entries, beat.hasHoles = kept, false
end

-- One listener's error does not keep the others from running.
function Beat:__call(...)
    if self.hasHoles then
        closeHoles(self)
    end
    local entries = self.entries
    for i = 1, #entries do
        local entry = entries[i]
        if entry.object ~= nil then
            guardedCall(entry.listener, entry.object, ...)
        elseif entry.listener then
            guardedCall(entry.listener, ...)
        end
    end
end

for _, name in ipairs({ "UpdateBeat", "LateUpdateBeat", "FixedUpdateBeat" }) do
    _G[name] = setmetatable({ name = name, entries = {}, hasHoles = false }, Beat)
end
