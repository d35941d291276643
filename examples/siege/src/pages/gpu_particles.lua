-- A field of braziers, fountains and rings whose particles the graphics processor simulates: one manager,
-- a few dispatches and one draw per sorting group however many emitters burn.
local Scenery = require("scenery")

local Page = { Title = "A field of GPU particle emitters" }

local V = Vector3.New
local scene

-- The emitters, their manager and the camera's pass are content: the page only places them.
local function place(path, position)
    local object = ResCache.AddSceneObject(scene.root, "effects/gpu/" .. path)
    object.Transform.LocalPosition = position
    return object
end

local fountains = { "fountain_green", "fountain_rose", "fountain_blue" }

function Page.Show(pageRoot)
    scene = Scenery.New(pageRoot)
    local camera = place("camera", V(0, 4.5, -8))
    camera.Transform:LookAt(V(0, 1, 4))
    scene:Place("Plane", scene:Paint("Qel/Unlit", 0.09, 0.08, 0.1), V(0, 0, 4), V(3, 1, 2))

    ResCache.AddSceneObject(pageRoot, "GPUParticles/Manager")
    local count = 0
    for row = 0, 3 do
        for column = -3, 3 do
            local at = V(column * 2.2, 0, row * 3)
            local kind = (row + column) % 3
            if kind == 0 then
                place("brazier", at)
            elseif kind == 1 then
                place(fountains[(row % 3) + 1], at)
            else
                place("ring", at + V(0, 0.2, 0))
            end
            count = count + 1
        end
    end
    print(("  %d emitters"):format(count))
    Routine.WaitSeconds(1.5)
end

function Page.Hide()
    scene:Clear()
end

return Page
