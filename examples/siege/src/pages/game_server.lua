-- Logs in, recruits, is hung up on, and finds the army again over a new connection.
local Session = require("protocol")

local Page = { Title = "The game server" }

local session

local function logIn()
    session = Session.New()
    session:Connect()
    return session:Ask(Session.Login, "warden")
end

function Page.Show()
    print("  logged in with " .. logIn() .. " soldiers")
    for _ = 1, 3 do
        session:Ask(Session.Recruit)
    end
    local army = session:Ask(Session.Logout)
    session:Await(function()
        return session.failure == "disconnected"
    end)
    session:Close()

    assert(logIn() == army, "the server forgot the army")
    print("  logged in again with " .. army .. " soldiers")
end

function Page.Hide()
    session:Close()
end

return Page
