-- A pinball table on real physics: bumpers and a drain tell Lua what hit them. Z and M, or the shift keys,
-- lift the flippers.
local Scenery = require("scenery")

local Page = { Title = "A pinball table (Z and M flip)" }

local V = Vector3.New
local Tilt = -7  -- degrees about x: the far end is higher
local scene, table_, ball, onUpdate
local score, lost = 0, 0

--- A point and a turn of the table, in the world.
local function onTable(x, y, z)
    return table_.Transform:TransformPoint(V(x, y, z))
end

local function solid(shape, material, position, size, parent)
    local object = scene:Place(shape, material, position, size, parent or table_)
    local filter = object:GetComponent(MeshFilter)
    object:AddComponent(MeshCollider).SharedMesh = filter.SharedMesh
    return object
end

local function launch()
    ball.SceneObject.Transform.Position = onTable(3.4, 0.3, -4)
    ball.Velocity, ball.AngularVelocity = V(0, 0, 0), V(0, 0, 0)
    ball:AddForce(table_.Transform:TransformDirection(V(0, 0, 11)), ForceMode.VelocityChange)
end

local function buildTable()
    local wood, rail = scene:Paint("Qel/Lit", 0.12, 0.16, 0.32), scene:Paint("Qel/Lit", 0.78, 0.74, 0.66)
    table_ = scene:Node("table")
    table_.Transform.EulerAngles = V(Tilt, 0, 0)
    local floor = scene:Place("Cube", wood, V(0, -0.1, 0), V(8, 0.2, 14), table_)
    floor:AddComponent(BoxCollider)
    local walls = { { -4, 0, 0.3, 14 }, { 4, 0, 0.3, 14 }, { 0, 7, 8.3, 0.3 }, { 3, -1.5, 0.2, 9 } }
    for _, wall in ipairs(walls) do
        local piece = scene:Place("Cube", rail, V(wall[1], 0.3, wall[2]), V(wall[3], 0.6, wall[4]), table_)
        piece:AddComponent(BoxCollider)
    end
    -- Corners that turn the ball back down the table.
    for _, side in ipairs({ -1, 1 }) do
        local corner = scene:Place("Cube", rail, V(side * 3.2, 0.3, 6.2), V(0.3, 0.6, 2.4), table_)
        corner.Transform.LocalEulerAngles = V(0, -side * 30, 0)
        corner:AddComponent(BoxCollider)
    end
    -- Slopes down to the flippers.
    for _, side in ipairs({ -1, 1 }) do
        local slope = scene:Place("Cube", rail, V(side * 2.35, 0.3, -4.5), V(0.25, 0.6, 1.6), table_)
        slope.Transform.LocalEulerAngles = V(0, side * 55, 0)
        slope:AddComponent(BoxCollider)
    end
end

local function buildBumpers()
    local bouncy = scene:Keep(PhysicsMaterial.New())
    bouncy.Bounciness = 0.8
    local places = { V(-2.5, 0.35, 4), V(1.2, 0.35, 3.4), V(-0.9, 0.35, 1.8) }
    for index, at in ipairs(places) do
        local lit = scene:Paint("Qel/Lit", 0.95, 0.55, 0.1)
        local bumper = solid("Cylinder", lit, at, V(0.9, 0.35, 0.9))
        bumper:GetComponent(Collider).Material = bouncy
        local hit = bumper:AddComponent(PinballGameCollision)
        hit.idx = index
        hit.onBallCollision = function(go, number)
            score = score + 100
            print(("  bumper %d hit by the %s: %d points"):format(number, go.Name, score))
            lit.Color = Color.New(1, 0.95, 0.6, 1)
            QelCo.WaitForTime(0.15, function() lit.Color = Color.New(0.95, 0.55, 0.1, 1) end)
            local away = (go.Transform.Position - bumper.Transform.Position):Normalized()
            ball:AddForce(away * 3, ForceMode.VelocityChange)
        end
    end
end

--- A flipper turns about its hinge, a kinematic body that pushes the ball.
local function flipper(side, key, otherKey)
    local rail = scene:Paint("Qel/Lit", 0.85, 0.2, 0.2)
    local hinge = scene:Node("flipper", onTable(side * 1.8, 0.25, -5.4))
    local rest = -side * 25
    hinge.Transform.Rotation = table_.Transform.Rotation * Quaternion.Euler(0, rest, 0)
    local blade = scene:Place("Cube", rail, V(-side * 0.7, 0, 0), V(1.5, 0.3, 0.3), hinge)
    blade:AddComponent(BoxCollider)
    local body = hinge:AddComponent(RigidBody)
    body.IsKinematic = true
    local angle = rest
    return function(auto)
        local up = Input.IsKeyHeld(key) or Input.IsKeyHeld(otherKey) or auto
        local target = up and side * 30 or rest
        local step = 900 * Time.DeltaTime
        angle = angle + math.max(-step, math.min(step, target - angle))
        body:MoveRotation(table_.Transform.Rotation * Quaternion.Euler(0, angle, 0))
    end
end

local function buildDrain()
    local drain = scene:Node("drain", V(0, 0.2, -6.8), table_)
    local box = drain:AddComponent(BoxCollider)
    box.Size, box.IsTrigger = V(8, 1, 0.6), true
    local trigger = drain:AddComponent(PinballGameTrigger)
    trigger.onBallEnter = function(go)
        if go ~= ball.SceneObject then
            return
        end
        lost = lost + 1
        print(("  the %s drained: ball %d"):format(go.Name, lost + 1))
        launch()
    end
end

function Page.Show(pageRoot)
    scene, score, lost = Scenery.New(pageRoot), 0, 0
    buildTable()
    buildBumpers()
    buildDrain()
    local left, right = flipper(-1, KeyCode.Z, KeyCode.LeftShift), flipper(1, KeyCode.M, KeyCode.RightShift)
    local steel = scene:Paint("Qel/Lit", 0.85, 0.87, 0.9)
    local sphere = scene:Place("Sphere", steel, V(0, 0, 0), V(0.5, 0.5, 0.5))
    sphere.Name = "ball"
    sphere:AddComponent(SphereCollider)
    ball = sphere:AddComponent(RigidBody)
    ball.Mass, ball.Drag = 0.1, 0.05
    launch()

    local sun = scene:Node("sun"):AddComponent(Light)
    sun.Type, sun.Color = LightType.Directional, Color.New(1, 0.97, 0.9, 1)
    sun.Transform.EulerAngles = V(60, 20, 0)
    local camera = scene:Node("camera", V(0, 11, -11)):AddComponent(Camera)
    camera.Transform:LookAt(V(0, 0, 0.5))
    camera.FieldOfView = camera.Aspect > 1 and 50 or 80
    camera.ClearFlags, camera.BackgroundColor = ClearFlags.SolidColor, Color.New(0.06, 0.05, 0.08, 1)

    -- Until a key is pressed, the flippers beat by themselves.
    local started, manual = Time.Now, false
    function onUpdate()
        manual = manual or Input.IsKeyHeld(KeyCode.Z) or Input.IsKeyHeld(KeyCode.M)
        local auto = not manual and (Time.Now - started) % 1.2 < 0.25
        left(auto)
        right(auto)
    end
    UpdateBeat:Add(onUpdate)
    -- The page waits for the first points, and a little play after them.
    local deadline = Time.Now + 20
    while score == 0 and Time.Now < deadline do
        Routine.Yield()
    end
    Routine.WaitSeconds(2)
    print(("  %d points, %d balls drained"):format(score, lost))
end

function Page.Hide()
    UpdateBeat:Remove(onUpdate)
    scene:Clear()
end

return Page
