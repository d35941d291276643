-- A field of braziers, fountains and rings whose particles the graphics processor simulates: one manager,
-- a few dispatches and one draw per sorting group however many emitters burn.
local Scenery = require("scenery")
local gradient = require("gradients")

local Page = { Title = "A field of GPU particle emitters" }

local V = Vector3.New
local G = GPUParticles
local scene

local function burst(count, at, cycles, interval)
    local b = G.ParticleBrustParamClass.New()
    b.brustCount, b.brustTime, b.cycles, b.interval = count, at, cycles, interval
    return b
end

local function emitter(name, position, settings)
    local object = scene:Node(name, position)
    object:SetActive(false)
    local e = object:AddComponent(G.GPUParticleEmitterBatch)
    for key, value in pairs(settings) do
        e[key] = value
    end
    object:SetActive(true)
    return e
end

-- Shared by every brazier, so they share one lookup entry each.
local flame = gradient({ { 0, 1, 0.9, 0.4, 1 }, { 0.4, 1, 0.45, 0.1, 0.9 }, { 1, 0.5, 0.1, 0.05, 0 } })
local shrink = AnimationCurve.Linear(0, 1, 1, 0.2)
-- Added to the start velocity over a lifetime: the drops slow, then fall.
local fall = AnimationCurve.Linear(0, 0, 1, -6)

local function brazier(position)
    return emitter("brazier", position, {
        emissionShape = G.EmissionShape.Cone, coneRadius = 0.25, coneAngle = 12, shapeRotation = V(-90, 0, 0),
        velocity = 1.6, velocityMode = G.ValueMode.RandomBetweenTwoValue, velocityRandom = 2.4,
        minLifetime = 0.7, maxLifetime = 1.2, emissionRate = 28, size = V(0.55, 0.55, 0.55),
        isColorOverLifeTime = true, colorOverLife = flame,
        isSizeOverLifeTime = true, sizeOverLifeX = shrink, sizeOverLifeY = shrink, sizeOverLifeZ = shrink,
    })
end

local function fountain(position, color)
    return emitter("fountain", position, {
        emissionShape = G.EmissionShape.HemiSphere, hemiSphereRadius = 0.2, velocity = 3,
        minLifetime = 1, maxLifetime = 1.4, emissionRate = 0, size = V(0.3, 0.3, 0.3),
        startColor = color, randColor2 = Color.New(1, 1, 1, 1), colorMode = G.ValueMode.RandomBetweenTwoValue,
        isVelocityOverLife = true, velocityOverLifeTimeMode = G.ValueMode.Curve, velocityOverLifeY = fall,
        brustList = { burst(16, 0, 0, 0.6), burst(8, 0.3, 0, 0.6) },
    })
end

local function ring(position)
    return emitter("ring", position, {
        sortingGroup = 1, emissionShape = G.EmissionShape.Circle, circleRadius = 0.9, radiusThickness = 0,
        velocity = 0.15, minLifetime = 1.5, maxLifetime = 2, emissionRate = 18, size = V(0.3, 0.3, 0.3),
        startColor = Color.New(0.35, 0.7, 1, 0.8), isRotationOverLifeTime = true, angularVelocityZ = 90,
        isVelocityOverLife = true, velocityOverLifeLinear = V(0, 0.5, 0), orbital = V(0, 1.5, 0),
    })
end

function Page.Show(pageRoot)
    scene = Scenery.New(pageRoot)
    local camera = scene:Node("camera", V(0, 4.5, -8)):AddComponent(Camera)
    camera.Transform:LookAt(V(0, 1, 4))
    camera.ClearFlags, camera.BackgroundColor = ClearFlags.SolidColor, Color.New(0.03, 0.03, 0.07, 1)
    camera.SceneObject:AddComponent(G.GPUParticlePass)
    scene:Place("Plane", scene:Paint("Qel/Unlit", 0.09, 0.08, 0.1), V(0, 0, 4), V(3, 1, 2))

    local fx = ResCache.AddSceneObject(pageRoot, "GPUParticles/Manager")
    local manager = fx:GetComponent(G.GPUParticleEmitterMgr)
    local hues = { Color.New(0.4, 1, 0.5, 1), Color.New(1, 0.4, 0.8, 1), Color.New(0.5, 0.6, 1, 1) }
    local count = 0
    for row = 0, 3 do
        for column = -3, 3 do
            local at = V(column * 2.2, 0, row * 3)
            local kind = (row + column) % 3
            if kind == 0 then
                brazier(at)
            elseif kind == 1 then
                fountain(at, hues[(row % 3) + 1])
            else
                ring(at + V(0, 0.2, 0))
            end
            count = count + 1
        end
    end
    print(("  %d emitters in %d slots, %d particle slots"):format(count, manager.currentBufferCount,
        manager.bufferSize))
    Routine.WaitSeconds(1.5)
end

function Page.Hide()
    scene:Clear()
end

return Page
