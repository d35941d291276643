--- In a routine: calls `start` with a callback, waits until that is called, and returns what it got.
return function(start)
    local results
    start(function(...)
        results = { ... }
    end)
    while not results do
        Routine.Yield()
    end
    return unpack(results)
end
