-- A session with the sample's game server, for use inside a routine. Every request is answered with the size
-- of the player's army; after Logout the server hangs up.
local Session = { Login = 1, Recruit = 2, Logout = 3, Refused = 9 }
Session.__index = Session

--- Waits until `done` is true, and raises when the connection fails or is lost first.
function Session:Await(done)
    while not done() do
        if self.failure then
            error("game server: " .. self.failure)
        end
        Routine.Yield()
    end
end

--- A connection reports only its first loss, so every session has its own.
function Session.New()
    local connection = SocketConnection.Create()
    local self = setmetatable({ connection = connection, answers = {} }, Session)
    local function failsWith(reason)
        return function(_, text)
            self.failure = self.failure or text or reason
        end
    end
    connection.SceneObject:KeepAcrossScenes()
    connection.OnSocketError = failsWith("error")
    connection.OnConnectTimedout = failsWith("no answer")
    connection.OnSendTimedout = failsWith("sending timed out")
    connection.OnSocketDisconnected = failsWith("disconnected")
    connection.OnSocketConnected = function()
        self.connected = true
    end
    connection.OnSocketMessage = function(_, kind, sequence, _, body)
        self.answers[sequence] = { kind = kind, body = body }
    end
    return self
end

function Session:Connect()
    local host, port = assert(os.getenv("SIEGE_GAME"), "start the sample with ./run"):match("(.*):(%d+)")
    self.connection:Connect(host, tonumber(port))
    self:Await(function()
        return self.connected
    end)
end

function Session:Ask(kind, body)
    local sequence = self.connection:NextSequence()
    self.connection:Send(kind, sequence, body or "")
    self:Await(function()
        return self.answers[sequence]
    end)
    local answer = self.answers[sequence]
    self.answers[sequence] = nil
    assert(answer.kind ~= Session.Refused, answer.body)
    return tonumber(answer.body)
end

function Session:Close()
    self.connection:Dispose()
end

return Session
