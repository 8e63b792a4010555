// Transfers as a module meets them, against a server of our own.
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <thread>

#include "platform/TaskAction.h"
#include "tests/support/ServerTest.h"

namespace desk {
namespace {

using NS_TA::CNetworkFileAction;
namespace fs = std::filesystem;

constexpr char kBefore[] = "what was there before";

using Bio = std::unique_ptr<BIO, decltype(&BIO_free_all)>;

Bio Listen(const char* address) {
  Bio listener(BIO_new_accept(address), BIO_free_all);
  EXPECT_EQ(BIO_do_accept(listener.get()), 1);
  return listener;
}

std::string PortOf(const Bio& listener) { return BIO_get_accept_port(listener.get()); }

// Keeps what every completion found, and destroys the action as a module does.
struct Receiver : NS_TA::CTaskActionCallbackBase {
  struct Completion {
    std::string remoteUrl;
    bool succeeded;
    std::string document;
  };

  void OnTaskActionCallback(NS_TA::CTaskAction* action) override {
    ASSERT_EQ(action->GetRequestType(), 2);
    auto* const transfer = static_cast<CNetworkFileAction*>(action);
    completions.push_back({transfer->GetFilePathRemote(), transfer->IsOperationSucceed(),
                           ReadFile(transfer->GetFilePath())});
    TaskAction_DestroyNetworkFileAction(transfer);
  }

  std::vector<Completion> completions;
};

class TransferTest : public ServerTest {
 protected:
  TransferTest() {
    setenv("http_proxy", "http://127.0.0.1:1", 1);  // nobody must ask it
    for (const char* name : {"Missed", "Placed"}) Serve(name + std::string(".xml"), name);
    WriteFile(local(), kBefore);
  }

  fs::path local() const { return root.path() / "tmp/BroadSoftCallLog.xml"; }

  CNetworkFileAction* Start(const std::string& url, NS_TA::CTaskActionCallbackBase* callback,
                            bool sync = false) {
    auto* const action = TaskAction_CreateNetworkFileAction(local().c_str(), url.c_str());
    action->SetRead(true);
    action->SetSync(sync);
    action->SetCallback(callback);
    EXPECT_TRUE(TaskAction_ExecAction(action));
    return action;
  }
  Receiver::Completion Fetch(const std::string& url) {
    Receiver receiver;
    Start(url, &receiver);
    Settle();
    if (receiver.completions.size() != 1) return {"no completion", false, ""};
    return receiver.completions.front();
  }
};

TEST_F(TransferTest, FetchesADocumentAndFollowsNoLink) {
  const std::string path = "/v2.0/user/anna@example.org/directories/CallLogs/Missed";
  WriteFile(root.path() / "victim", kBefore);
  fs::remove(local());
  fs::create_symlink(root.path() / "victim", local());
  const auto completion = Fetch(Url(path + "?name=Anna M"));
  EXPECT_EQ(completion.remoteUrl, Url(path + "?name=Anna M"));
  EXPECT_TRUE(completion.succeeded);
  EXPECT_EQ(completion.document, "Missed");
  EXPECT_EQ(server.Requests(path), 1);
  EXPECT_EQ(ReadFile(root.path() / "victim"), kBefore);
  struct stat status = {};
  ASSERT_EQ(lstat(local().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode, static_cast<mode_t>(S_IFREG | 0600));
}

TEST_F(TransferTest, FailsForManyReasons) {
  WriteFile(root.path() / "private", "a file of the phone");
  Serve("Full", std::string(1000, ' '));
  Serve("Big", std::string(1001, ' '));
  LogServer other({documents(), kUser, kPassword, 0});
  other.Start();
  const auto at = [](const char* host, const LogServer& there) {
    return std::string("http://") + host + ":" + std::to_string(there.port()) + "/Missed";
  };
  const Bio ftp = Listen("127.0.0.1:0");
  const std::string ftpUrl = "ftp://127.0.0.1:" + PortOf(ftp) + "/Missed";
  const TransferLimits usual{1000, 10, 15, 60, 5};
  const struct {
    const char* path;
    Behaviour behaviour;
    TransferLimits limits;
    const char* error;  // empty: it succeeds
  } kRows[] = {
      {"/Missed", {Kind::kStatus, 401, {}}, usual, "wrong user or wrong password (401)"},
      {"/None", {}, usual, "no such page (404)"},
      {"/Missed", {Kind::kCut, 0, {}}, usual, "transfer closed with"},
      {"/Full", {}, usual, ""},
      {"/Big", {}, usual, "the document is too long"},
      {"/Missed", {Kind::kEndless, 0, {}}, {100000, 10, 15, 60, 5}, "the document is too long"},
      {"/Missed", {Kind::kStall, 0, {}}, {1000, 10, 1, 60, 5}, "no byte for 1 s"},
      {"/Missed", {Kind::kHold, 0, {}}, {1000, 10, 1, 60, 5}, "no byte for 1 s"},
      {"/Missed", {Kind::kHold, 0, {}}, {1000, 10, 15, 1, 5}, "Operation timed out"},
      {"/Missed", {Kind::kPage, 0, {}}, usual, ""},
      {"/a", {Kind::kRedirect, 0, "/Missed"}, {1000, 10, 15, 60, 0}, "too many redirects"},
      {"/a", {Kind::kRedirect, 0, "/Missed"}, {1000, 10, 15, 60, 1}, ""},
      {"/a",
       {Kind::kRedirect, 0, "file://" + root.path().string() + "/private"},
       usual,
       "Unsupported protocol"},
      {"/a", {Kind::kRedirect, 0, ftpUrl}, usual, "Unsupported protocol"},
      // The other server knows the same user, but must not be told.
      {"/a",
       {Kind::kRedirect, 0, at("localhost", other)},
       usual,
       "wrong user or wrong password (401)"},
      {"/a",
       {Kind::kRedirect, 0, at("127.0.0.1", other)},
       usual,
       "wrong user or wrong password (401)"},
      {"/a",
       {Kind::kRedirect, 0, at("localhost", server)},
       usual,
       "wrong user or wrong password (401)"},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.path + std::string(" ") + row.error + " " + row.behaviour.location);
    const bool succeeds = *row.error == '\0';
    Boot(row.limits);
    WriteFile(local(), kBefore);
    server.Misbehave(row.path, row.behaviour);
    const auto completion = Fetch(Url(row.path));
    server.Misbehave(row.path, {});
    EXPECT_EQ(completion.succeeded, succeeds);
    EXPECT_EQ(completion.document == kBefore, !succeeds);
    const Strings trace = TakeJournal({"trace"});
    EXPECT_EQ(trace.size(), succeeds ? 0u : 1u);
    for (const std::string& line : trace) {
      EXPECT_NE(line.find("failed: " + std::string(row.error)), line.npos) << line;
    }
  }
  struct pollfd clients = {static_cast<int>(BIO_get_fd(ftp.get(), nullptr)), POLLIN, 0};
  EXPECT_EQ(poll(&clients, 1, 0), 0) << "somebody has connected";
}

TEST_F(TransferTest, AQueryLeadsToNoOtherServer) {
  LogServer other({documents(), kUser, kPassword, 0});
  other.Start();
  Fetch(Url("?name=x@127.0.0.1:" + std::to_string(other.port())));
  EXPECT_EQ(server.Requests("/"), 1);
  EXPECT_EQ(other.Requests("/"), 0);
}

// A https server that somebody vouches for under one name; it answers one client.
class SecureServer {
 public:
  SecureServer(const char* name, const fs::path& certificateFile)
      : context_(SSL_CTX_new(TLS_server_method()), SSL_CTX_free) {
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"),
                                                                  EVP_PKEY_free);
    const std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(certificate.get()), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(name), -1, -1, 0);
    X509_set_issuer_name(certificate.get(), X509_get_subject_name(certificate.get()));
    X509_set_pubkey(certificate.get(), key.get());
    X509_sign(certificate.get(), key.get(), EVP_sha256());
    SSL_CTX_use_certificate(context_.get(), certificate.get());
    SSL_CTX_use_PrivateKey(context_.get(), key.get());
    BIO_set_accept_bios(listener_.get(), BIO_new_ssl(context_.get(), 0));
    const Bio file(BIO_new_file(certificateFile.c_str(), "w"), BIO_free_all);
    PEM_write_bio_X509(file.get(), certificate.get());
  }

  std::string port() const { return PortOf(listener_); }

  // What the client has asked for; empty when it went away before.
  std::string AnswerOne() {
    if (BIO_do_accept(listener_.get()) != 1) return "no client";
    const Bio client(BIO_pop(listener_.get()), BIO_free_all);
    char request[1000];
    const int size = BIO_read(client.get(), request, sizeof request);
    if (size <= 0) return "";
    BIO_puts(client.get(), "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nMissed");
    return std::string(request, static_cast<std::size_t>(size));
  }

 private:
  std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context_;
  Bio listener_ = Listen("127.0.0.1:0");
};

TEST_F(TransferTest, TrustsOnlyAServerThatSomebodyVouchesForUnderItsName) {
  const struct {
    const char* name;
    bool trusted;
    const char* error;  // empty: it succeeds
  } kRows[] = {
      {"localhost", true, ""},
      {"localhost", false, "certificate"},
      {"xsp.example.org", true, "certificate"},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name + std::string(" ") + row.error);
    const bool succeeds = *row.error == '\0';
    const fs::path certificate = root.path() / "ca.pem";
    SecureServer secure(row.name, certificate);
    TransferLimits limits;
    if (row.trusted) limits.ca_file = certificate;
    Boot(limits);
    WriteFile(local(), kBefore);
    std::string request;
    std::thread serving([&] { request = secure.AnswerOne(); });
    const auto completion = Fetch("https://anna:secret@localhost:" + secure.port() + "/Missed");
    serving.join();
    EXPECT_EQ(completion.document, succeeds ? "Missed" : kBefore);
    EXPECT_EQ(request.find("GET /Missed "), succeeds ? 0u : request.npos) << request;
    EXPECT_EQ(request.find("User-Agent: deskphone/1") != request.npos, succeeds) << request;
    const Strings trace = TakeJournal({"trace"});
    EXPECT_EQ(trace.size(), succeeds ? 0u : 1u);
    for (const std::string& line : trace) EXPECT_NE(line.find(row.error), line.npos) << line;
  }
}

// All have ended before the first completion is delivered.
TEST_F(TransferTest, EachCompletionFindsItsOwnDocument) {
  Receiver receiver;
  for (const char* path : {"/Missed", "/Placed", "/None"}) {
    EXPECT_FALSE(Start(Url(path), &receiver, true)->IsOperationSucceed());
    EXPECT_EQ(server.Requests(path), 1);
  }
  EXPECT_TRUE(receiver.completions.empty());
  EXPECT_EQ(ReadFile(local()), kBefore);
  EXPECT_EQ(platform->transfers.Running(), 3u);
  Settle();
  ASSERT_EQ(receiver.completions.size(), 3u);
  for (const auto& completion : receiver.completions) {
    const std::string name = completion.remoteUrl.substr(completion.remoteUrl.rfind('/') + 1);
    EXPECT_EQ(completion.succeeded, name != "None");
    EXPECT_EQ(completion.document == name, completion.succeeded);
  }
}

TEST_F(TransferTest, NobodyHearsOfWhatWasDestroyed) {
  for (const bool ended : {false, true}) {
    for (const bool destroysTheAction : {false, true}) {  // otherwise its receiver
      auto receiver = std::make_unique<Receiver>();
      const int before = server.Requests("/Missed");
      server.Misbehave("/Missed", {ended ? Kind::kDocument : Kind::kStall, 0, {}});
      CNetworkFileAction* const action = Start(Url("/Missed"), receiver.get(), ended);
      ASSERT_TRUE(server.WaitForRequests("/Missed", before + 1));
      if (destroysTheAction) {
        TaskAction_DestroyNetworkFileAction(action);
      } else {
        receiver.reset();
      }
      // By the time of another one's end, the thread has dropped the first.
      EXPECT_EQ(Fetch(Url("/Placed")).document, "Placed");
      ExpectNothingLeft();
      EXPECT_TRUE(receiver == nullptr || receiver->completions.empty());
    }
  }
}

TEST_F(TransferTest, ThePlatformStopsWhatRuns) {
  Receiver receiver;
  for (const bool stops : {false, true}) {
    server.Misbehave("/Missed", {Kind::kStall, 0, {}});
    const int before = server.Requests("/Missed");
    CNetworkFileAction* const action = Start(Url("/Missed"), &receiver);
    Start(Url("/Placed"), &receiver, true);
    ASSERT_TRUE(server.WaitForRequests("/Missed", before + 1));
    if (stops) {
      platform.reset();
    } else {
      platform->PowerCycle();
      platform->RunDue();
    }
    TaskAction_DestroyNetworkFileAction(action);
  }
  EXPECT_TRUE(receiver.completions.empty());
  EXPECT_EQ(ReadFile(local()), kBefore);
  EXPECT_EQ(TaskAction_CreateNetworkFileAction("log.xml", "http://h/"), nullptr);
}

TEST_F(TransferTest, RefusesWhatItCannotDo) {
  const std::string url = Url("/None");
  EXPECT_EQ(TaskAction_CreateNetworkFileAction(nullptr, url.c_str()), nullptr);
  EXPECT_EQ(TaskAction_CreateNetworkFileAction("", url.c_str()), nullptr);
  EXPECT_EQ(TaskAction_CreateNetworkFileAction("log.xml", nullptr), nullptr);
  EXPECT_FALSE(TaskAction_ExecAction(nullptr));
  TaskAction_DestroyNetworkFileAction(nullptr);

  auto* const action = TaskAction_CreateNetworkFileAction(local().c_str(), url.c_str());
  action->SetRead(false);
  EXPECT_FALSE(TaskAction_ExecAction(action));
  action->SetRead(true);
  EXPECT_TRUE(TaskAction_ExecAction(action));  // nobody is to be told
  EXPECT_FALSE(TaskAction_ExecAction(action));
  Receiver stranger;
  ETL_MsgQueueHelper::msgObject message;
  EXPECT_FALSE(stranger.TryThreadMessage(message));
  message.message = TransferService::kEndedMessage;
  message.wParam = static_cast<Transfer*>(action)->id;
  EXPECT_FALSE(stranger.TryThreadMessage(message));
  Settle();
  EXPECT_FALSE(stranger.TryThreadMessage(message));
  EXPECT_EQ(std::distance(fs::directory_iterator(local().parent_path()), {}), 1);
  TaskAction_DestroyNetworkFileAction(action);
}

}  // namespace
}  // namespace desk
