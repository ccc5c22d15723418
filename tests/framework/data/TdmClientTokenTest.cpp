// A guarded daemon (HTTPS and a client token): the module connects with the
// token and the trusted certificate of its profile's section [Daemon], for the
// main and the lookup connection alike; a profile without the right token or
// without TLS is refused with a message that says what to set.
#include "DemoServerFixture.h"
#include "appserver/demo/DemoData.h"
#include "support/ConnectedForm.h"
#include "support/ErrorOf.h"
#include "support/TestCertificate.h"
#include "framework/data/TdmBase.h"
#include "platform/dataset/TSocketConnection.h"

#include <gtest/gtest.h>

using kv::server::DemoIdentity;
using kvtest::DaemonOnLoopback;
using kvtest::demoDatabase;
using kvtest::errorOf;

namespace {

const QString host = QStringLiteral("127.0.0.2");
const QString token = QStringLiteral("s3cret");
const QString tokenRefusal = QStringLiteral("Client token missing or wrong: set the client token of this application "
                                            "server in the client profile");

struct GuardCase {
    const char* name;
    QString daemonSection;   // "<ca>" stands for the certificate file
    QString error;           // empty: the login succeeds; else the start of the message
};

TEST(TdmClientToken, TheProfileCarriesTokenAndTlsToTheDaemon)
{
    static kvtest::TestCertificate certificate{host};
    ASSERT_TRUE(certificate.made);
    DaemonOnLoopback daemon(host, 0, [](kv::server::DaemonOptions& options) {
        options.certificateFile = certificate.certificate;
        options.keyFile = certificate.key;
        options.clientToken = token;
    });
    const GuardCase rows[] = {
        {"TokenAndTls", "ClientToken=s3cret\nUseTLS=Y\nCAFile=<ca>\n", ""},
        {"NoToken", "UseTLS=Y\nCAFile=<ca>\n", tokenRefusal},
        {"WrongToken", "ClientToken=guess\nUseTLS=Y\nCAFile=<ca>\n", tokenRefusal},
        {"UntrustedCertificate", "ClientToken=s3cret\nUseTLS=Y\nCAFile=/nonexistent/ca.pem\n",
         QStringLiteral("Application server %1:%2 unreachable: ").arg(host).arg(daemon.port)},
    };
    for (const GuardCase& row : rows) {
        SCOPED_TRACE(row.name);
        kvtest::ConnectedForm<TdmBase> session(demoDatabase(), host, daemon.port, "dmBase", {});
        session.installation.writeClientFile(
            "KeelsonC.ini", QStringLiteral("[Server Information]\nComputerName=%1\nServerPort=%2\n[Daemon]\n%3")
                                .arg(host)
                                .arg(daemon.port)
                                .arg(QString(row.daemonSection).replace("<ca>", certificate.certificate))
                                .toUtf8());
        TdmBase& module = *session.module;
        if (row.error.isEmpty()) {
            ASSERT_TRUE(module.ConnectServer());
            EXPECT_TRUE(module.scLookUpData()->Connected());
            EXPECT_EQ(module.scLookUpData()->RemoteOptions().token, token);
            EXPECT_TRUE(module.cdsMain()->Active());
            continue;
        }
        const QString message = errorOf([&] { module.ConnectServer(); });
        EXPECT_TRUE(message.startsWith(row.error)) << message.toStdString();
        EXPECT_FALSE(module.IsConnected());
    }
}

} // namespace
