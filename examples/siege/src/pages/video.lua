-- A short video: dawn over the castle, with a horn call, played onto a texture in the interface.
local Interface = require("interface")
local Page = { Title = "A short video (V plays it over the whole screen)" }
local onUpdate

local V = Vector3.New

function Page.Show(root)
    local ui = Interface.Open(root, Color.New(0.12, 0.12, 0.16, 1))
    local clip = ResCache.LoadVideoClip(root, "video/dawn")
    assert(clip, "the video did not load")
    local player = root:AddComponent(VideoPlayer)
    player.Clip = clip
    local shown, laps = 0, 0
    player.FrameReady = function()
        shown = shown + 1
    end
    player.LoopPointReached = function()
        laps = laps + 1
    end
    player.ErrorReceived = function(_, message)
        error(message)
    end
    assert(player:Prepare(), "the video cannot be prepared")

    local perReference = Screen.Width / 1080 * ui.pixelSizeAdjustment
    local screen = WidgetTools.AddTexture(ui.SceneObject, player.Texture, 1)
    local width = 760 * perReference
    screen:SetDimensions(width, width * clip.Height / clip.Width)
    screen.Transform.LocalPosition = V(0, 40 * perReference, 0)
    local label = WidgetTools.AddLabel(ui.SceneObject, FontsManager.Instance:GetFont(), "", 2)
    label.overflowMethod = LabelOverflow.ResizeFreely
    label.Transform.LocalPosition = V(0, -290, 0)

    print(("  %dx%d at %d frames a second, %.1f seconds, %d sound track."):format(clip.Width, clip.Height,
        clip.FrameRate, clip.Length, clip.AudioTrackCount))
    player.IsLooping = true
    player:Play()
    for _ = 1, 3 * 50 do
        label.text = ("%.2f s, frame %d of %d"):format(player.Time, player.Frame, player.FrameCount)
        Routine.Yield()
    end
    print("  The picture plays twice as fast, and the horn an octave higher.")
    player.PlaybackSpeed = 2
    Routine.WaitSeconds(1.5)
    label.text = ("%.2f s, frame %d of %d, twice as fast"):format(player.Time, player.Frame,
        player.FrameCount)
    assert(laps >= 1 and shown > 40, "the video did not play through")
    print(("  %d frames were shown, and it looped %d time(s)."):format(shown, laps))

    -- The same video from the web, over the whole screen and the interface; a tap or a key ends it. V plays
    -- it again.
    local web = assert(os.getenv("SIEGE_WEB"), "this page needs the servers that ./run starts")
    local ended
    local function playFullScreen()
        ended = nil
        player:Pause()
        local background = Color.New(0.05, 0.04, 0.1, 1)
        Device.PlayFullScreenVideo(web .. "video/dawn.ogv", background,
            FullScreenVideoControlMode.CancelOnInput, FullScreenVideoScalingMode.AspectFit, function(message)
                ended = message
            end)
    end
    onUpdate = function()
        if ended and Input.WasKeyPressed(KeyCode.V) then
            playFullScreen()
        elseif ended and not player.IsPlaying then
            player:Play()
        end
    end
    UpdateBeat:Add(onUpdate)
    playFullScreen()
    local started = Time.Now
    while ended == nil do
        Routine.Yield()
    end
    assert(ended == "", ended)
    print(("  It played over the whole screen for %.1f seconds, then gave the page back."):format(
        Time.Now - started))
    label.text = "V plays it over the whole screen"
end

function Page.Hide()
    if onUpdate then
        UpdateBeat:Remove(onUpdate)
        onUpdate = nil
    end
end

return Page
