-- Objects, the frame events, delayed calls and files: a ram rolls up to a gate.
local Page = { Title = "Objects and time" }

local roll

function Page.Show(root)
    local gate = SceneObject.New("gate").Transform
    gate:SetParent(root.Transform)
    gate:SetLocalPosition(0, 0, 10)

    local ram = Object.Instantiate(gate.SceneObject, root.Transform).Transform
    ram.Name = "ram"
    ram:SetLocalPosition(-6, 0, 2)
    ram:LookAt(gate)

    local rolling = LuaProfiler.GetId("ram")
    function roll(deltaTime)
        LuaProfiler.BeginSample(rolling)
        ram:Translate(Vector3.New(0, 0, 20 * deltaTime))
        LuaProfiler.EndSample()
    end
    UpdateBeat:Add(roll)
    while gate:InverseTransformPoint(ram:GetPosition()) < -1 do
        Routine.Yield()
    end
    UpdateBeat:Remove(roll)
    local samples = Array.GetEnumerator(Profiler.LastFrame)
    while samples:MoveNext() do
        local sample = samples.Current
        if sample.Name == "ram" then
            Logger.Log("  The ram rolled %d time in the last frame, with %d MB in use", sample.Calls,
                math.floor(Profiler.AllocatedMemory / 2 ^ 20))
        end
    end

    local blows = 0
    QelCo.WaitForTime(0.2, function()
        blows = (tonumber(FileUtils.ReadFileStringInData("blows.txt")) or 0) + 1
        FileUtils.WriteFile("blows.txt", tostring(blows))
    end, "strike")
    while QelCo.IsWaitRoutine("strike") do
        Routine.Yield()
    end
    print(("  %s strikes blow %d"):format(QelUtils.GetFullPath(ram.SceneObject), blows))
end

function Page.Hide()
    UpdateBeat:Remove(roll)
    QelCo.StopWait("strike")
end

return Page
