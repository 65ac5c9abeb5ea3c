"""A silent speech server for Orca: every utterance still goes through orca.speech and is written
to the debug log as "SPEECH OUTPUT: '...'", but nothing is synthesised and no speech-dispatcher
is spawned. Selected with the setting speechServerFactory = "nullspeechfactory" and this folder on
PYTHONPATH."""

from orca import speechserver


class SpeechServer(speechserver.SpeechServer):
    _instance = None

    @staticmethod
    def getFactoryName():
        return "Silent"

    @staticmethod
    def getSpeechServers():
        return [SpeechServer.getSpeechServer()]

    @staticmethod
    def getSpeechServer(info=None):
        if SpeechServer._instance is None:
            SpeechServer._instance = SpeechServer()
        return SpeechServer._instance

    @staticmethod
    def shutdownActiveServers():
        SpeechServer._instance = None

    def getInfo(self):
        return ["Silent", "silent"]

    def getVoiceFamilies(self):
        return []

    def getOutputModule(self):
        return ""

    def setOutputModule(self, module):
        pass

    def getLanguage(self):
        return "en"
