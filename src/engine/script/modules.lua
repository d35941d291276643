-- Points `require`, `dofile` and `loadfile` at the game's script files and `print` at the log, and opens the
-- native libraries.
local Support, files = ...
local error, loadstring, select, tostring, type = error, loadstring, select, tostring, type
local concat, loaded = table.concat, package.loaded

function _G.print(...)
    local texts = { ... }
    for i = 1, select("#", ...) do
        texts[i] = tostring(texts[i])
    end
    Support.Print(concat(texts, "\t"))
end

-- Ending the process on the spot would lose what is saved on quitting.
rawset(os, "exit", function()
    Application.Quit()
end)

local function loadScript(name)
    local source = files:ReadFile(name)
    if not source then
        return nil, "cannot open " .. name .. ": No such file or directory" .. files:FindFileError(name)
    end
    return loadstring(source, "@" .. name)
end

local function runScript(name)
    local chunk, reason = loadScript(name)
    if not chunk then
        error(reason, 0)
    end
    return chunk()
end

_G.loadfile, _G.dofile = loadScript, runScript

local function searchScripts(module)
    local name = module:gsub("%.", "/")
    local source = files:ReadFile(name)
    if not source then
        return files:FindFileError(name)
    end
    local chunk, reason = loadstring(source, "@" .. name)
    return chunk or error("error loading module '" .. module .. "': " .. reason, 0)
end

local missing = {}
local nativeSearchers = { package.loaders[3], package.loaders[4] }
package.loaders = {
    package.loaders[1],
    searchScripts,
    function(module)
        return missing[module]
    end,
}

-- Native code never comes from the working directory.
local absolute = {}
for pattern in package.cpath:gmatch("[^;]+") do
    if pattern:sub(1, 1) == "/" then
        absolute[#absolute + 1] = pattern
    end
end
package.cpath = concat(absolute, ";")

local Modules = { DoFile = runScript }

function Modules.Open(module, opener)
    local result = opener(module)
    loaded[module] = result or loaded[module] or true
end

function Modules.OpenInstalled(module, library)
    missing[module] = "\n\t" .. library .. " is not bundled: install it for Lua 5.1, or put it on LUA_CPATH"
    for _, search in ipairs(nativeSearchers) do
        local ok, found = pcall(search, module)
        if not ok then
            missing[module] = "\n\t" .. found
            return
        elseif type(found) == "function" then
            return Modules.Open(module, found)
        end
    end
end

function Modules.Preload(module, opener)
    package.preload[module] = opener
end

return Modules
