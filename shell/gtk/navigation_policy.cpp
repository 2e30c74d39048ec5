/*
 * Answers WebKit's policy signal for a view. Navigations are used or ignored by their address, new
 * windows are ignored, and a response is ignored only when its type cannot be shown. TRUE tells
 * WebKit that the decision was made here, while FALSE leaves it to the default handling.
 */
#include "gtk/navigation_policy.hpp"

#include "common/app_url.hpp"

namespace shell::gtk {
namespace {

bool navigates_to_app_page(WebKitPolicyDecision* decision) {
  auto* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // A request without an address counts as foreign, so its navigation is refused.
  return uri && detail::is_app_url(uri);
}

gboolean decide(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                gpointer) {
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
      if (navigates_to_app_page(decision)) {
        webkit_policy_decision_use(decision);
      } else {
        webkit_policy_decision_ignore(decision);
      }
      return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      webkit_policy_decision_ignore(decision);
      return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
      if (!webkit_response_policy_decision_is_mime_type_supported(
              WEBKIT_RESPONSE_POLICY_DECISION(decision))) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
      }
      // Left undecided, so WebKit goes on to load it.
      return FALSE;
  }
  return FALSE;
}

}  // namespace

void keep_on_app_pages(WebKitWebView* view) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(decide), nullptr);
}

}  // namespace shell::gtk
