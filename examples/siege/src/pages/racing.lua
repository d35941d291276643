-- A car on a ring of walls, driven through its wheels by the physics: W and S drive, A and D steer, space
-- brakes, H holds the rear wheels and B reverses for a second. Crates lie in the way; a gate counts the laps.
local Scenery = require("scenery")

local Page = { Title = "A car to drive (W, A, S, D, space, H, B)" }

local V = Vector3.New
local scene, control, onUpdate, onLateUpdate
local driving

local function crateAt(material, position)
    local crate = scene:Place("Cube", material, position, V(1, 1, 1))
    crate:AddComponent(BoxCollider)
    crate:AddComponent(RigidBody).Mass = 20
end

local function buildTrack()
    local grass, wall = scene:Paint("Qel/Lit", 0.36, 0.55, 0.3), scene:Paint("Qel/Lit", 0.75, 0.72, 0.68)
    local wood = scene:Paint("Qel/Lit", 0.62, 0.42, 0.22)
    local ground = scene:Place("Plane", grass, V(0, 0, 0), V(14, 1, 14))
    local floor = ground:AddComponent(BoxCollider)
    floor.Center, floor.Size = V(0, -0.05, 0), V(10, 0.1, 10)
    -- An oval of walls around an island of walls.
    for i = 0, 35 do
        local angle = i / 36 * 2 * math.pi
        for _, ring in ipairs({ { 30, 2.6 }, { 14, 1.2 } }) do
            local at = V(math.cos(angle) * ring[1], 0.6, math.sin(angle) * ring[1] * 1.4)
            local piece = scene:Place("Cube", wall, at, V(ring[2], 1.2, 0.5))
            piece.Transform.EulerAngles = V(0, 90 - math.deg(angle), 0)
            piece:AddComponent(BoxCollider)
        end
    end
    for i = 0, 4 do
        crateAt(wood, V(27, 0.5, 8 + i * 1.1))
    end
    local gate = ResCache.AddSceneObject(scene.root, "racing/gate")
    gate.Transform.Position = V(-22, 2, 0)
    scene:Place("Cube", wall, V(-22, 3.6, 0), V(16, 0.4, 0.4))
    for _, x in ipairs({ -29.6, -14.4 }) do
        scene:Place("Cube", wall, V(x, 1.8, 0), V(0.4, 3.6, 0.4))
    end
end

--- A body on four wheels, with its models beside it for the controller to place.
local function buildCar()
    local paint, glass = scene:Paint("Qel/Lit", 0.8, 0.12, 0.1), scene:Paint("Qel/Lit", 0.2, 0.25, 0.32)
    local tyre = scene:Paint("Qel/Lit", 0.1, 0.1, 0.1)
    local car = scene:Node("car", V(22, 1.2, 0))
    car:AddComponent(BoxCollider).Size = V(1.8, 0.6, 3.6)
    local body = car:AddComponent(RigidBody)
    body.Mass = 150
    scene:Place("Cube", paint, V(0, 0, 0), V(1.8, 0.6, 3.6), car)
    scene:Place("Cube", glass, V(0, 0.5, -0.3), V(1.5, 0.5, 1.8), car)
    control = car:AddComponent(WheelController)
    control.carBody, control.angleSpeed, control.maxAngle = body, 90, 30
    control.motorTorqueValue, control.brakeTorqueValue, control.halfBrakeFrame = 120, 400, 20
    control.minCollisionForce, control.collisionRatio, control.collisionLayerMask = 1, 0.3, -1
    local places = {
        { "LeftF", -0.95, 1.2 }, { "RightF", 0.95, 1.2 }, { "LeftB", -0.95, -1.2 }, { "RightB", 0.95, -1.2 },
    }
    for _, w in ipairs(places) do
        local hub = scene:Node("hub " .. w[1], V(w[2], 0, w[3]), car)
        local wheel = hub:AddComponent(WheelCollider)
        wheel.Radius, wheel.SuspensionDistance = 0.42, 0.35
        control[w[1]:sub(1, 1):lower() .. w[1]:sub(2)] = wheel
        local model = scene:Node("wheel " .. w[1])
        local rim = scene:Place("Cylinder", tyre, V(0, 0, 0), V(0.84, 0.15, 0.84), model)
        rim.Transform.LocalEulerAngles = V(0, 0, 90)
        control["model" .. w[1]] = model.Transform
    end
    control.luaTable = {
        laps = 0,
        OnGate = function(self)
            self.laps = self.laps + 1
            print(("  through the gate: lap %d"):format(self.laps))
        end,
        OnGateLeft = function() end,
    }
    return car
end

--- A camera on a rig that follows the car and eases round behind it.
local function buildView(car)
    local sun = scene:Node("sun"):AddComponent(Light)
    sun.Type, sun.Color = LightType.Directional, Color.New(1, 0.95, 0.85, 1)
    sun.Transform.EulerAngles = V(50, -30, 0)
    local rig = scene:Node("rig")
    local camera = scene:Node("camera", V(0, 5, -10), rig):AddComponent(Camera)
    camera.Transform:LookAt(V(0, 0, 4))
    camera.ClearFlags, camera.BackgroundColor = ClearFlags.SolidColor, Color.New(0.55, 0.7, 0.85, 1)
    local follow = rig:AddComponent(RacingCarCameraController)
    follow.rotationNode, follow.rotationSpeed = rig.Transform, 120
    function onLateUpdate()
        rig.Transform.Position = car.Transform.Position
        follow:SetTargetRotation(car.Transform.EulerAngles.y)
    end
    LateUpdateBeat:Add(onLateUpdate)
end

--- Holds the middle of the track, an oval of half-axes 22 and 30.8, round the island at a steady speed.
local function autopilot(car)
    local p = car.Transform.Position
    local u, v = p.x / 22, p.z / 30.8
    local along = V(-v * 22, 0, u * 30.8):Normalized()
    local outward = V(p.x, 0, p.z):Normalized()
    local wanted = along - outward * ((math.sqrt(u * u + v * v) - 1) * 3)
    local forward = car.Transform.Forward
    local turn = math.deg(math.atan2(Vector3.Cross(forward, wanted).y, Vector3.Dot(forward, wanted)))
    local speed = control.carBody.Velocity:Length()
    return speed < 9 and 1 or 0, math.max(-30, math.min(30, turn))
end

local function drive(throttle, steer, brake)
    control:SetVerticalAxis(throttle)
    control:SetTargetAngle(steer)
    control:SetBrake(brake)
end

function Page.Show(pageRoot)
    scene = Scenery.New(pageRoot)
    buildTrack()
    local car = buildCar()
    buildView(car)
    function onUpdate()
        local held = Input.IsKeyHeld
        local throttle = (held(KeyCode.W) and 1 or 0) - (held(KeyCode.S) and 1 or 0)
        local steer = (held(KeyCode.D) and 30 or 0) - (held(KeyCode.A) and 30 or 0)
        -- The first key takes the wheel from the autopilot.
        driving = driving or throttle ~= 0 or steer ~= 0 or held(KeyCode.Space)
        if driving then
            drive(throttle, steer, held(KeyCode.Space))
        else
            local auto, turn = autopilot(car)
            drive(auto, turn, false)
        end
        if Input.WasKeyPressed(KeyCode.H) then control:SetHalfBrake(true) end
        if Input.WasKeyPressed(KeyCode.B) then control:SetDriveBack(true, 30) end
    end
    UpdateBeat:Add(onUpdate)
    -- It drives itself until a key takes over; the page waits for the first lap's gate.
    driving = false
    local deadline = Time.Now + 20
    while control.luaTable.laps == 0 and Time.Now < deadline do
        Routine.Yield()
    end
    local speed = control.carBody.Velocity:Length()
    local grounded = control.leftB.IsGrounded and "wheels" or "no wheels"
    print(("  lap %d at %.1f a second, %s on the ground"):format(control.luaTable.laps, speed, grounded))
end

function Page.Hide()
    UpdateBeat:Remove(onUpdate)
    LateUpdateBeat:Remove(onLateUpdate)
    scene:Clear()
end

return Page
