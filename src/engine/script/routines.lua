-- Lets any Lua coroutine wait for the frame loop. Each wait is an engine routine of the coroutine's owner.
local Support, host = ...
local create, resume, running = coroutine.create, coroutine.resume, coroutine.running
local status, yield = coroutine.status, coroutine.yield

local function weakKeys()
    return setmetatable({}, { __mode = "k" })
end
local owners, waits, stopped = weakKeys(), weakKeys(), weakKeys()

-- Each routine that starts inside another one takes C stack, of which Lua keeps no count.
local maxDepth, depth = 100, 0

local function continue(thread, ...)
    waits[thread] = nil
    depth = depth + 1
    local ok, message = resume(thread, ...)
    depth = depth - 1
    if not ok then
        Support.ReportError(message, thread)
    end
end

local function wait(kind, seconds)
    local thread = running()
    if not thread then
        error("only a routine or a coroutine can wait; start one with Routine.Start", 3)
    end
    local owner = owners[thread] or host
    if not stopped[thread] and Object.IsAlive(owner) and owner.SceneObject.IsActiveInHierarchy then
        waits[thread] = Support.StartWait(owner, kind, seconds, function()
            continue(thread)
        end)
    else
        stopped[thread] = true
    end
    yield()
end

Routine = {}

--- Runs `body` up to its first wait, and returns the routine. It ends with the component's activity.
function Routine.StartOn(component, body, ...)
    if type(component) ~= "userdata" then
        error("Routine.StartOn: argument 1 must be a Component, got " .. type(component), 2)
    elseif depth >= maxDepth then
        error("routines start each other more than " .. maxDepth .. " levels deep", 2)
    end
    local thread = create(body)
    owners[thread] = component
    continue(thread, ...)
    return thread
end

function Routine.Start(body, ...)
    return Routine.StartOn(host, body, ...)
end

--- A routine that stops itself ends at its next wait.
function Routine.Stop(thread)
    if type(thread) ~= "thread" then
        error("Routine.Stop: argument 1 must be a routine, got " .. type(thread), 2)
    end
    stopped[thread] = true
    if waits[thread] then
        waits[thread]:Stop()
    end
end

function Routine.WaitSeconds(seconds)
    if type(seconds) ~= "number" then
        error("Routine.WaitSeconds: argument 1 must be a number, got " .. type(seconds), 2)
    end
    wait("seconds", seconds)
end

function Routine.WaitFixedStep()
    wait("fixed", 0)
end

function Routine.WaitEndOfFrame()
    wait("end", 0)
end

local function isOver(awaited)
    if type(awaited) ~= "thread" then
        return awaited.IsDone
    end
    local pending = waits[awaited]
    return status(awaited) == "dead" or stopped[awaited] or (pending and not pending:IsRunning())
end

--- Waits for the next frame, and then for as long as the given routine or operation goes on.
function Routine.Yield(awaited)
    repeat
        wait("seconds", 0)
    until awaited == nil or isOver(awaited)
end
