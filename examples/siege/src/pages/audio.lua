-- Music and sounds: an evening in the hall is cut short by an alarm, a ride and a victory.
local Page = { Title = "Music and sounds" }

local galloping = -1

local function play(mode, path, ...)
    local audio = AudioManager.Instance
    local played, channel = audio[mode](audio, path, nil, ...)
    assert(played or not audio.SoundOn, path .. " did not play")
    return channel
end

local function ride(root)
    local rider = SceneObject.New("rider").Transform
    rider:SetParent(root.Transform)
    rider:SetPosition(-30, 0, 5)
    -- No delay, full volume, priority 1, looping, no fades; it follows the rider and carries 30 units.
    galloping = play("PlaySFX", "sounds/gallop.wav", 0, 1, 1, true, 0, 0, rider, nil, 30)
    while rider:GetPosition() < 30 do
        rider:Translate(Vector3.New(12 * Time.DeltaTime, 0, 0))
        Routine.Yield()
    end
    AudioManager.Instance:StopSFX(galloping)
    galloping = -1
end

function Page.Show(root)
    local audio = AudioManager.Instance
    print("  A lute plays in the hall" .. (SoundOutput.HasDevice and "." or ", but no device sounds it."))
    audio:PlayBGM("music/hall.ogg")
    Routine.WaitSeconds(3.5)
    for coin = 0, 2 do
        play("PlaySFX", "sounds/coin.ogg", coin * 0.25, 0.7)
    end
    Routine.WaitSeconds(2)

    print("  A horn ducks the music, which then crossfades into the march.")
    play("PlayCSFX", "sounds/horn.ogg")
    Routine.WaitSeconds(3)
    audio:PlayBGM("music/march.ogg")
    Routine.WaitSeconds(3)
    assert(audio:GetBGMTime() > 0 or not audio.MusicOn, "the march did not start")

    print("  A rider passes from left to right.")
    ride(root)

    print("  The march closes for the victory fanfare.")
    play("PlaySFXCloseBGM", "sounds/victory.ogg")
    Routine.WaitSeconds(3.5)
    audio:PlayBGM("music/hall.ogg")
end

function Page.Hide()
    AudioManager.Instance:StopSFX(galloping)
    galloping = -1
    AudioManager.Instance:PlayBGM("", true, false, true)
end

return Page
