// The task-action service: file transfers in the background.
//
// Life of an action: create, configure, execute, completion, destroy. The module owns an action
// from its creation until it passes it to TaskAction_DestroyNetworkFileAction.
//
// Thread: every call here is made on the message thread, and a completion is delivered there too,
// from the message loop and never from inside TaskAction_ExecAction: the callback object takes no
// locks.
#pragma once

#include <string>

namespace ETL_MsgQueueHelper {
class msgObject;
}

namespace NS_TA {

class CTaskAction;

// Base of an object that receives completions.
class CTaskActionCallbackBase {
 public:
  CTaskActionCallbackBase() = default;

  // The thread-message hook: the platform hands it the message that announces a completion, and it
  // calls OnTaskActionCallback with the action that has ended. True when the message was such a
  // one.
  virtual bool TryThreadMessage(ETL_MsgQueueHelper::msgObject& msg);

  // Detaches: a transfer that ends after its callback object is gone reaches nobody.
  virtual ~CTaskActionCallbackBase();

  // A transfer has ended, well or not. The receiver destroys the action when it is done with it.
  virtual void OnTaskActionCallback(CTaskAction* action) = 0;

  CTaskActionCallbackBase(const CTaskActionCallbackBase&) = delete;
  CTaskActionCallbackBase& operator=(const CTaskActionCallbackBase&) = delete;
};

class CTaskAction {
 public:
  void SetRead(bool read);  // true: from the remote side into the local file
  void SetSync(bool sync);  // false: in the background, completion through the callback
  void SetCallback(CTaskActionCallbackBase* callback);

  int GetRequestType() const;       // 2 for a network file transfer
  bool IsOperationSucceed() const;  // true when the transfer ended without an error

 protected:
  CTaskAction() = default;
  ~CTaskAction() = default;
};

class CFileAction : public CTaskAction {
 public:
  std::string GetFilePath() const;  // the local path given at creation

 protected:
  CFileAction() = default;
  ~CFileAction() = default;
};

class CNetworkFileAction : public CFileAction {
 public:
  std::string GetFilePathRemote() const;  // the remote URL given at creation, unchanged

 protected:
  CNetworkFileAction() = default;
  ~CNetworkFileAction() = default;
};

}  // namespace NS_TA

// An action between a local file and a remote URL. Null when it cannot be created.
//
// The URL is SCHEME://USER:PASSWORD@HOST:PORT/PATH?name=QUERY, where only scheme and host always
// stand. User and password are not escaped: both can hold "@", a password ":", "?", "#" and blanks.
// So the authority ends at the first "/" or "?name=" and nowhere else, the credentials at the last
// "@" in it, the user at the first ":". Whoever takes the last "@" of all sends user and password
// to a host that a query names.
//
// Several actions of one local path can run at once: each completion must find its own document
// there.
NS_TA::CNetworkFileAction* TaskAction_CreateNetworkFileAction(const char* localPath,
                                                              const char* remoteUrl);

// Starts the action. True when it was taken on; false when it was refused (no completion follows),
// also for want of memory: never throws.
bool TaskAction_ExecAction(NS_TA::CTaskAction* action);

// Releases the action; null is allowed. One that still runs is stopped and never calls back. Never
// throws.
void TaskAction_DestroyNetworkFileAction(NS_TA::CNetworkFileAction* action);
