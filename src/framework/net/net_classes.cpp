/*
 * Binds `SocketConnection` for scripts: its calls, its callbacks and its state. The entry function
 * registers the class first and then the names of its delegate types. Send goes through a local
 * function that narrows the script's numbers; the other members are bound directly.
 */
#include "framework/net/net_classes.h"

#include "engine/reflect/classes.h"
#include "framework/net/socket_connection.h"

namespace qel {
namespace {

using C = SocketConnection;

/// Takes the low bits, since Lua's bit operations give signed numbers.
void Send(C& self, int64_t type, int64_t sequencef, std::string body) {
    // The casts wrap instead of failing: type -1 becomes 65535, and sequence -1 becomes
    // 4294967295. The body is moved on, since this function owns its copy.
    self.Send(static_cast<uint16_t>(type), static_cast<uint32_t>(sequencef), std::move(body));
}

}  // namespace

void DeclareNetClasses(Classes& classes) {
    // Create is bound as a function of the class, the rest as methods or properties of an
    // instance. Properties with two accessors can also be set by scripts; those with one are for
    // reading.
    classes.Add<C, Component>("SocketConnection")
        .WithoutFactory()
        .AnswersWhenDestroyed()
        .Function<&C::Create>("Create")
        .Method<&C::NextSequence>("NextSequence")
        .Method<&C::Connect>("Connect", "host", "port")
        .Method<&Send>("Send", "type", "sequencef", "body")
        .Method<&C::CancelCurrentSend>("CancelCurrentSend")
        .Method<&C::ResumeSend>("ResumeSend")
        .Method<&C::Disconnect>("Disconnect", Arg("force", false))
        .Method<&C::Dispose>("Dispose")
        .Property<&C::OnSocketConnected, &C::OnSocketConnected>("OnSocketConnected")
        .Property<&C::OnSendTimedout, &C::OnSendTimedout>("OnSendTimedout")
        .Property<&C::OnConnectTimedout, &C::OnConnectTimedout>("OnConnectTimedout")
        .Property<&C::OnSocketDisconnected, &C::OnSocketDisconnected>("OnSocketDisconnected")
        .Property<&C::OnSocketError, &C::OnSocketError>("OnSocketError")
        .Property<&C::OnSocketMessage, &C::OnSocketMessage>("OnSocketMessage")
        .Property<&C::SendTimeout, &C::SetSendTimeout>("SendTimeout")
        .Property<&C::ConnectionTimeout, &C::ConnectionTimeout>("ConnectionTimeout")
        .Property<&C::Host>("Host")
        .Property<&C::Port>("Port")
        .Property<&C::IsSocketConnected>("IsSocketConnected")
        .Property<&C::IsClosed>("IsClosed")
        .Property<&C::IsDisposed>("IsDisposed")
        .Property<&C::LastSendTime>("LastSendTime")
        .Property<&C::LastReceiveTime>("LastReceiveTime");
    // One name for each of the `On` properties above, without that prefix. Keep the two lists in
    // step when a callback is added.
    classes.DelegateType("SocketConnection.SocketConnected");
    classes.DelegateType("SocketConnection.SendTimedout");
    classes.DelegateType("SocketConnection.ConnectTimedout");
    classes.DelegateType("SocketConnection.SocketDisconnected");
    classes.DelegateType("SocketConnection.SocketError");
    classes.DelegateType("SocketConnection.SocketMessage");
}

}  // namespace qel
